#include "reply_channel.hpp"

#include "core/ascii_reply.hpp"
#include "platform/allocator_tuning.hpp"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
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

struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const {
        webkit_script_message_reply_unref(reply);
    }
};

// One message on its way from the page to a worker and back. The WebKit and JSC objects
// are created, used and released on the GTK main thread only; a worker reads `message`
// and writes `outcome`, and ownership passes between threads through the pool and
// g_main_context_invoke, never shared.
struct PendingCall {
    ReplyChannel* channel = nullptr;
    std::unique_ptr<WebKitScriptMessageReply, ReplyUnref> reply;
    // The reply value must be made in the context the message came from; holding it keeps
    // that context alive however long the command takes.
    GObjectPtr<JSCContext> context;
    std::string message;
    Result<std::string> outcome = fail("the message was not answered");
};

// Runs on a worker thread.
Result<std::string> runMessage(const CommandRouter& router, const std::string& message) {
    auto envelope = nlohmann::json::parse(message, nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object()) {
        return fail("malformed host message: not a JSON object");
    }
    const auto cmd = envelope.find("cmd");
    if (cmd == envelope.end() || !cmd->is_string()) {
        return fail("malformed host message: no command name");
    }
    const auto args = envelope.find("args");
    const std::string argsJson =
        args == envelope.end()
            ? std::string()
            : args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return router.dispatch(cmd->get_ref<const std::string&>(), argsJson);
}

// Runs on the GTK main thread.
gboolean deliver(gpointer data) {
    std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
    if (call->outcome) {
        auto value =
            adopt(jsc_value_new_string(call->context.get(), call->outcome.value().c_str()));
        webkit_script_message_reply_return_value(call->reply.get(), value.get());
        call->channel->replied(call->outcome.value().size());
    } else {
        webkit_script_message_reply_return_error_message(call->reply.get(),
                                                         call->outcome.error().message.c_str());
    }
    return G_SOURCE_REMOVE;
}

} // namespace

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
    manager_ = retain(manager);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                           nullptr);
    handlerId_ = g_signal_connect(manager, "script-message-with-reply-received::noctavo",
                                  G_CALLBACK(&ReplyChannel::onMessage), this);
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
    call->context = retain(jsc_value_get_context(value));
    if (!jsc_value_is_string(value)) {
        call->outcome = fail("malformed host message: expected a JSON text");
        deliver(call.release());
        return;
    }
    call->message = GCharPtr(jsc_value_to_string(value)).get();

    // Owned by the job until it hands the call back to the main thread in `deliver`.
    auto* travelling = call.release();
    workers_.post([&router = router_, travelling] {
        try {
            travelling->outcome = runMessage(router, travelling->message);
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
        g_idle_add_full(G_PRIORITY_DEFAULT, &deliver, travelling, nullptr);
    });
}

} // namespace noctavo::app
