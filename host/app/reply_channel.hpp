#pragma once

#include "core/command_router.hpp"
#include "core/reply_hold.hpp"
#include "core/worker_pool.hpp"
#include "platform/linux/gobject_ptr.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <webkit2/webkit2.h>

namespace noctavo::app {

// The page's door to the host: `window.webkit.messageHandlers.noctavo.postMessage(text)` with
// text = JSON.stringify({cmd, args}) resolves with the command's JSON result text or rejects
// with its error text. Large replies to requests marked `holdIfLarge` wait until the page posts
// {releaseHeld: true} (see ReplyHold).
class ReplyChannel {
  public:
    // `router` must outlive the channel; its handlers run on the channel's workers, and so does
    // `releaseCaches` (may be empty) once large replies have gone quiet.
    ReplyChannel(const CommandRouter& router, unsigned workers,
                 std::function<void()> releaseCaches = {});
    ~ReplyChannel();
    ReplyChannel(const ReplyChannel&) = delete;
    ReplyChannel& operator=(const ReplyChannel&) = delete;

    void install(WebKitUserContentManager* manager);

    // Main thread: a reply of `bytes` was handed to the page.
    void replied(std::size_t bytes);

  private:
    struct PendingCall;
    using Call = std::unique_ptr<PendingCall>;

    // Main thread: answers a call its worker has run, or keeps it while the page holds large
    // replies back.
    static gboolean onRun(gpointer call);
    void settle(Call call);
    // Main thread: makes the page's copy of a successful reply, once.
    void prepare(PendingCall& call);
    void answer(PendingCall& call);

    static gboolean onQuiet(gpointer self);

    static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* value,
                              WebKitScriptMessageReply* reply, gpointer self);
    void accept(JSCValue* value, WebKitScriptMessageReply* reply);

    const CommandRouter& router_;
    std::function<void()> releaseCaches_;
    // Touched only on the GTK main thread.
    glib::GObjectPtr<WebKitUserContentManager> manager_;
    gulong handlerId_ = 0;
    ReplyHold<Call> hold_;
    // The pending release of free memory after large replies, or 0.
    guint quietSource_ = 0;
    // Last member, so it is drained and joined before anything above goes away.
    WorkerPool workers_;
};

} // namespace noctavo::app
