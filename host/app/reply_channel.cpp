#include "reply_channel.hpp"

#include "core/ascii_reply.hpp"
#include "core/host_message.hpp"
#include "platform/allocator_tuning.hpp"

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace noctavo::app {
namespace {

constexpr const char* kHandlerName = "noctavo";
// Replies this large leave megabytes of free heap behind them (the reply text and its
// copies); smaller ones are not worth a release.
constexpr std::size_t kLargeReplyBytes = 1024 * 1024;
// Long enough that a burst of reloads (one after every edit) reuses the heap it grew.
constexpr guint kQuietMs = 3000;
// Short enough to read on the main thread.
constexpr std::size_t kShortMessageBytes = 64;

struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const {
        webkit_script_message_reply_unref(reply);
    }
};

// Runs on a worker thread.
Result<std::string> run(const CommandRouter& router, const std::string& text,
                        HostMessage& message) {
    auto parsed = parseHostMessage(text);
    if (!parsed) {
        return parsed.error();
    }
    message = std::move(parsed).value();
    if (message.releasesHeld) {
        return std::string("null");
    }
    return router.dispatch(message.command, message.argsJson);
}

} // namespace

// One message on its way from the page to a worker and back. The WebKit and JSC objects
// are created, used and released on the GTK main thread only; a worker reads `text` and
// writes `message` and `outcome`, and ownership passes between threads through the pool and
// g_idle_add, never shared.
struct ReplyChannel::PendingCall {
    ReplyChannel* channel = nullptr;
    std::unique_ptr<WebKitScriptMessageReply, ReplyUnref> reply;
    // The reply value must be made in the context the message came from; holding it keeps
    // that context alive however long the command takes.
    glib::GObjectPtr<JSCContext> context;
    std::string text;
    HostMessage message;
    Result<std::string> outcome = fail("the message was not answered");
    // The page's copy of a successful outcome, once made; `outcome` is emptied then.
    glib::GObjectPtr<JSCValue> value;
    std::size_t replyBytes = 0;
};

ReplyChannel::ReplyChannel(const CommandRouter& router, unsigned workers,
                           std::function<void()> releaseCaches)
    : router_(router), releaseCaches_(std::move(releaseCaches)), workers_(workers) {}

ReplyChannel::~ReplyChannel() {
    if (quietSource_ != 0) {
        g_source_remove(quietSource_);
    }
    if (manager_ && handlerId_ != 0) {
        g_signal_handler_disconnect(manager_.get(), handlerId_);
        webkit_user_content_manager_unregister_script_message_handler(manager_.get(), kHandlerName);
    }
}

void ReplyChannel::install(WebKitUserContentManager* manager) {
    manager_ = glib::retain(manager);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                           nullptr);
    handlerId_ = g_signal_connect(manager, "script-message-with-reply-received::noctavo",
                                  G_CALLBACK(&ReplyChannel::onMessage), this);
}

// Runs on the GTK main thread.
gboolean ReplyChannel::onRun(gpointer data) {
    Call call(static_cast<PendingCall*>(data));
    auto* channel = call->channel;
    channel->settle(std::move(call));
    return G_SOURCE_REMOVE;
}

void ReplyChannel::settle(Call call) {
    if (call->message.releasesHeld) {
        for (auto& held : hold_.release()) {
            answer(*held);
        }
        answer(*call);
        return;
    }
    const std::size_t bytes = call->outcome ? call->outcome.value().size() : 0;
    const bool holdIfLarge = call->message.holdIfLarge;
    PendingCall& pending = *call;
    if (auto now = hold_.offer(std::move(call), holdIfLarge, bytes)) {
        answer(**now);
    } else {
        // Making the page's copy of the text is most of what handing a reply over costs (15 of
        // 23 ms at 5 MB), and this thread is free while the page draws its first frame.
        prepare(pending);
    }
}

void ReplyChannel::prepare(PendingCall& call) {
    if (!call.outcome || call.value) {
        return;
    }
    call.value =
        glib::adopt(jsc_value_new_string(call.context.get(), call.outcome.value().c_str()));
    call.replyBytes = call.outcome.value().size();
    call.outcome = std::string();
}

void ReplyChannel::answer(PendingCall& call) {
    if (call.outcome) {
        prepare(call);
        webkit_script_message_reply_return_value(call.reply.get(), call.value.get());
        replied(call.replyBytes);
    } else {
        webkit_script_message_reply_return_error_message(call.reply.get(),
                                                         call.outcome.error().message.c_str());
    }
}

void ReplyChannel::replied(std::size_t bytes) {
    if (bytes < kLargeReplyBytes) {
        return;
    }
    if (quietSource_ != 0) {
        g_source_remove(quietSource_);
    }
    quietSource_ = g_timeout_add(kQuietMs, &ReplyChannel::onQuiet, this);
}

// Runs on the GTK main thread; the release itself walks the heap, so a worker does it.
gboolean ReplyChannel::onQuiet(gpointer self) {
    auto* channel = static_cast<ReplyChannel*>(self);
    channel->quietSource_ = 0;
    channel->workers_.post([&release = channel->releaseCaches_] {
        if (release) {
            release();
        }
        platform::releaseFreeMemory();
    });
    return G_SOURCE_REMOVE;
}

// Runs on the GTK main thread.
gboolean ReplyChannel::onMessage(WebKitUserContentManager*, JSCValue* value,
                                 WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<ReplyChannel*>(self)->accept(value, reply);
    return TRUE;
}

void ReplyChannel::accept(JSCValue* value, WebKitScriptMessageReply* reply) {
    auto call = std::make_unique<PendingCall>();
    call->channel = this;
    call->reply.reset(webkit_script_message_reply_ref(reply));
    call->context = glib::retain(jsc_value_get_context(value));
    if (!jsc_value_is_string(value)) {
        call->outcome = fail("malformed host message: expected a JSON text");
        answer(*call);
        return;
    }
    call->text = glib::GCharPtr(jsc_value_to_string(value)).get();
    // The page's release comes while the workers are busy with the start's queries, and the
    // replies it lets go are already made: it is answered here rather than queued behind them.
    if (call->text.size() <= kShortMessageBytes) {
        if (auto parsed = parseHostMessage(call->text); parsed && parsed.value().releasesHeld) {
            call->message = std::move(parsed).value();
            call->outcome = std::string("null");
            settle(std::move(call));
            return;
        }
    }

    // Owned by the job until it hands the call back to the main thread in `onRun`.
    auto* travelling = call.release();
    workers_.post([&router = router_, travelling] {
        try {
            travelling->outcome = run(router, travelling->text, travelling->message);
            if (travelling->outcome) {
                if (auto ascii = json::asciiEscapedIfSmaller(travelling->outcome.value())) {
                    travelling->outcome = std::move(*ascii);
                }
            }
        } catch (const std::exception& error) {
            travelling->outcome = fail(error.what());
        }
        // Always queued, unlike g_main_context_invoke, which runs the function right here
        // when no loop holds the context (before gtk_main, or while the pool drains at
        // exit) and would then touch WebKit from this thread.
        g_idle_add_full(G_PRIORITY_DEFAULT, &ReplyChannel::onRun, travelling, nullptr);
    });
}

} // namespace noctavo::app
