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

type Channel = (command: string, args: object) => Promise<unknown>;

let transport: HostTransportConfig = { baseUrl: '' };
let channel: Channel | undefined;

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
    return JSON.parse(String(reply)) as unknown;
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
  return JSON.parse(text) as unknown;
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
  return (await channel(command, args ?? {})) as T;
}
