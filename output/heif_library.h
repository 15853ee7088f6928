// libheif, loaded the first time a HEIF photograph is decoded. Linked in, it
// and the codecs it brings cost every start of the program about 8 ms of CPU
// (a third of starting at all), though only the Open map's thumbnails of HEIF
// photographs ever use it.
#pragma once

#include <libheif/heif.h>

namespace rideridu {

struct HeifLibrary {
  decltype(&heif_context_alloc) context_alloc;
  decltype(&heif_context_free) context_free;
  decltype(&heif_context_read_from_memory_without_copy)
      context_read_from_memory_without_copy;
  decltype(&heif_context_get_primary_image_handle)
      context_get_primary_image_handle;
  decltype(&heif_image_handle_release) image_handle_release;
  decltype(&heif_image_handle_get_list_of_thumbnail_IDs)
      image_handle_get_list_of_thumbnail_IDs;
  decltype(&heif_image_handle_get_thumbnail) image_handle_get_thumbnail;
  decltype(&heif_image_handle_get_width) image_handle_get_width;
  decltype(&heif_image_handle_get_height) image_handle_get_height;
  decltype(&heif_decode_image) decode_image;
  decltype(&heif_image_release) image_release;
  decltype(&heif_image_get_plane_readonly) image_get_plane_readonly;
  decltype(&heif_image_get_width) image_get_width;
  decltype(&heif_image_get_height) image_get_height;
};

// The library, loaded on the first call; null when it is not installed (or
// lacks a function), and HEIF photographs then get no decoded thumbnail.
const HeifLibrary* LoadHeifLibrary();

}  // namespace rideridu
