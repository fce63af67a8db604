/*
 * Puts the host and application id, unchanged, around the fixed listing path.
 */
#include "shell/StoreListing.h"

std::string StoreListingUrl(std::string_view host, std::string_view applicationId) {
  std::string url = "https://";
  url += host;
  url += "/store/apps/details?id=";
  url += applicationId;
  return url;
}
