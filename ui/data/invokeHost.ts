interface ReplyHandler {
  postMessage(message: string): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { noctavo?: ReplyHandler } };
  }
}

export interface HostTransportConfig {
  /** Absolute server address; empty in the page, where requests go to its own origin. */
  baseUrl: string;
  /** Sent as a header where no cookie carries it (Node test runs). */
  token?: string;
}

/** One way to the host. */
interface Channel {
  /**
   * Sends one command and resolves with its reply's JSON text; a large reply is kept from the
   * page until `hold` settles where the channel can do that.
   */
  send(command: string, args: object, hold: Promise<void> | undefined): Promise<string>;
  /** Lets the large replies kept for a hold come (`hold` settled). */
  releaseHeld(): void;
}

let transport: HostTransportConfig = { baseUrl: '' };
let channel: Channel | undefined;

/** Replies longer than this (in characters) take long enough to parse to hold back a frame. */
export const LARGE_REPLY_CHARS = 256 * 1024;
let largeReplyHold: Promise<void> | undefined;

/**
 * Lets large replies to requests made before `until` settles wait for it, so that the requests
 * can go out early while what the page must draw first is drawn first. In the window the host
 * keeps such a reply until then (taking megabytes in costs the page's thread as much as their
 * parse); over HTTP its body is left unread, and the parse waits in any case.
 */
export function holdLargeReplies(until: Promise<void>): void {
  const hold: Promise<void> = until.then(() => {
    if (largeReplyHold !== hold) return;
    largeReplyHold = undefined;
    currentChannel().releaseHeld();
  });
  largeReplyHold = hold;
}

export function configureHostTransport(config: HostTransportConfig): void {
  transport = { ...config, baseUrl: config.baseUrl.replace(/\/+$/, '') };
}

function errorText(reason: unknown): string {
  if (reason instanceof Error) return reason.message;
  if (typeof reason === 'object' && reason !== null && 'message' in reason) {
    return String(reason.message);
  }
  return String(reason);
}

function replyChannel(handler: ReplyHandler): Channel {
  return {
    async send(command, args, hold) {
      const envelope =
        hold === undefined ? { cmd: command, args } : { cmd: command, args, holdIfLarge: true };
      let reply: unknown;
      try {
        reply = await handler.postMessage(JSON.stringify(envelope));
      } catch (reason) {
        throw new Error(errorText(reason), { cause: reason });
      }
      return String(reply);
    },
    releaseHeld() {
      handler.postMessage(JSON.stringify({ releaseHeld: true })).catch((reason: unknown) => {
        console.error('the host did not let the held large replies go', reason);
      });
    },
  };
}

const fetchChannel: Channel = {
  async send(command, args, hold) {
    const headers: Record<string, string> = { 'Content-Type': 'text/plain;charset=UTF-8' };
    if (transport.token !== undefined) headers['X-Noctavo-Token'] = transport.token;
    // A string body: WebKitGTK's scheme handler crashes on Blob bodies.
    const response = await fetch(`${transport.baseUrl}/ipc/${encodeURIComponent(command)}`, {
      method: 'POST',
      body: JSON.stringify(args),
      headers,
    });
    if (hold !== undefined && Number(response.headers.get('Content-Length')) > LARGE_REPLY_CHARS) {
      await hold;
    }
    const text = await response.text();
    if (response.status !== 200) throw new Error(text);
    return text;
  },
  releaseHeld() {},
};

function currentChannel(): Channel {
  if (channel === undefined) {
    const handler = typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.noctavo;
    channel = handler ? replyChannel(handler) : fetchChannel;
  }
  return channel;
}

/**
 * Calls a named host command. The caller states the result type; the host is
 * trusted to answer with the shape that its command promises.
 */
export async function invokeHost<T>(command: string, args?: object): Promise<T> {
  const text = await currentChannel().send(command, args ?? {}, largeReplyHold);
  if (largeReplyHold !== undefined && text.length > LARGE_REPLY_CHARS) await largeReplyHold;
  return JSON.parse(text) as T;
}
