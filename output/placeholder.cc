// Holds the library together until the writers land.
namespace rideridu {}
