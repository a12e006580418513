#pragma once

#include "core/assets.hpp"

#include <webkit2/webkit2.h>

namespace noctavo::app {

// Serves noctavo://app/… from the embedded interface files. The table is the only source:
// a path that is not one of its keys is a 404, never a file-system lookup.
class SchemeHandler {
  public:
    explicit SchemeHandler(AssetTable assets) : assets_(assets) {}
    SchemeHandler(const SchemeHandler&) = delete;
    SchemeHandler& operator=(const SchemeHandler&) = delete;

    // Registers the scheme on `context` and marks it secure, so that WebCrypto and
    // localStorage are available to the page. The handler must outlive `context`.
    void install(WebKitWebContext* context);

  private:
    static void onRequest(WebKitURISchemeRequest* request, gpointer self);
    void respond(WebKitURISchemeRequest* request) const;

    AssetTable assets_;
};

} // namespace noctavo::app
