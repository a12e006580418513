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

/** Sends one command and resolves with its reply's JSON text. */
type Channel = (command: string, args: object) => Promise<string>;

let transport: HostTransportConfig = { baseUrl: '' };
let channel: Channel | undefined;

/** Replies longer than this (in characters) take long enough to parse to hold back a frame. */
export const LARGE_REPLY_CHARS = 256 * 1024;
let largeReplyHold: Promise<void> | undefined;

/**
 * Lets large replies that arrive before `until` settles wait for it before they are parsed, so
 * that the requests can go out early while what the page must draw first is drawn first.
 */
export function holdLargeReplies(until: Promise<void>): void {
  const hold: Promise<void> = until.then(() => {
    if (largeReplyHold === hold) largeReplyHold = undefined;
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
  return async (command, args) => {
    let reply: unknown;
    try {
      reply = await handler.postMessage(JSON.stringify({ cmd: command, args }));
    } catch (reason) {
      throw new Error(errorText(reason), { cause: reason });
    }
    return String(reply);
  };
}

const fetchChannel: Channel = async (command, args) => {
  const headers: Record<string, string> = { 'Content-Type': 'text/plain;charset=UTF-8' };
  if (transport.token !== undefined) headers['X-Noctavo-Token'] = transport.token;
  // A string body: WebKitGTK's scheme handler crashes on Blob bodies.
  const response = await fetch(`${transport.baseUrl}/ipc/${encodeURIComponent(command)}`, {
    method: 'POST',
    body: JSON.stringify(args),
    headers,
  });
  const text = await response.text();
  if (response.status !== 200) throw new Error(text);
  return text;
};

function pickChannel(): Channel {
  const handler = typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.noctavo;
  return handler ? replyChannel(handler) : fetchChannel;
}

/**
 * Calls a named host command. The caller states the result type; the host is
 * trusted to answer with the shape that its command promises.
 */
export async function invokeHost<T>(command: string, args?: object): Promise<T> {
  channel ??= pickChannel();
  const text = await channel(command, args ?? {});
  if (largeReplyHold !== undefined && text.length > LARGE_REPLY_CHARS) await largeReplyHold;
  return JSON.parse(text) as T;
}
