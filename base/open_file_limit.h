// How many files the process may hold open, so that a pool of readers can stay
// within it instead of losing photographs to "Too many open files".
#pragma once

#include <cstddef>

namespace rideridu {

// Raises the soft limit on open files to the hard limit; called once at
// start. Failure leaves the limit as it was.
void RaiseOpenFileLimit();

// Files that may still be opened: the soft limit less those open now.
size_t OpenFilesLeft();

// Whether an errno value says the process or the system has run out of file
// descriptors, which passes once others are closed.
bool IsOutOfFiles(int error_number);

}  // namespace rideridu
