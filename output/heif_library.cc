// Loading libheif by its soname, once, with every function it is asked for.
#include "output/heif_library.h"

#include <dlfcn.h>

#include <optional>

namespace rideridu {
namespace {

// The soname of the libheif this program is built against.
constexpr const char* kHeifSoname = "libheif.so.1";

// The function type is deduced from the struct member passed in, so the cast always matches the
// declaration in libheif's own header. A name the library lacks gives a null pointer and false.
template <typename Function>
bool Find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(::dlsym(library, name));
  return out != nullptr;
}

std::optional<HeifLibrary> Load() {
  // RTLD_NOW resolves every symbol at once, so a broken installation fails here and not in the
  // middle of decoding. RTLD_LOCAL keeps the library's symbols from serving other libraries loaded
  // later.
  void* library = ::dlopen(kHeifSoname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  HeifLibrary heif{};
  // The chain stops at the first function that is missing and leaves the members after it null.
  // Such a half-filled table is never handed out: callers get all the functions or none.
  const bool found =
      Find(library, "heif_context_alloc", heif.context_alloc) &&
      Find(library, "heif_context_free", heif.context_free) &&
      Find(library, "heif_context_read_from_memory_without_copy",
           heif.context_read_from_memory_without_copy) &&
      Find(library, "heif_context_get_primary_image_handle",
           heif.context_get_primary_image_handle) &&
      Find(library, "heif_image_handle_release", heif.image_handle_release) &&
      Find(library, "heif_image_handle_get_list_of_thumbnail_IDs",
           heif.image_handle_get_list_of_thumbnail_IDs) &&
      Find(library, "heif_image_handle_get_thumbnail",
           heif.image_handle_get_thumbnail) &&
      Find(library, "heif_image_handle_get_width",
           heif.image_handle_get_width) &&
      Find(library, "heif_image_handle_get_height",
           heif.image_handle_get_height) &&
      Find(library, "heif_decode_image", heif.decode_image) &&
      Find(library, "heif_image_release", heif.image_release) &&
      Find(library, "heif_image_get_plane_readonly",
           heif.image_get_plane_readonly) &&
      Find(library, "heif_image_get_width", heif.image_get_width) &&
      Find(library, "heif_image_get_height", heif.image_get_height);
  // The library stays loaded for the rest of the run either way.
  if (!found) return std::nullopt;
  return heif;
}

}  // namespace

const HeifLibrary* LoadHeifLibrary() {
  // A local static is initialised once, even when several threads call at the same time. A failed
  // load is remembered too, so a missing library is not searched for again with each photograph.
  static const std::optional<HeifLibrary> heif = Load();
  // The pointer leads into the static object, so it stays valid for the rest of the run and must
  // not be freed.
  return heif ? &*heif : nullptr;
}

}  // namespace rideridu
