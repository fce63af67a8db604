#pragma once

#include <string>
#include <string_view>

/// The app store's listing page of the application `applicationId` on `host`:
/// "https://<host>/store/apps/details?id=<applicationId>".
std::string StoreListingUrl(std::string_view host, std::string_view applicationId);
