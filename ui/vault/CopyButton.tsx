import { Check, Copy } from 'lucide-react';
import { useEffect, useState } from 'react';
import { IconButton } from '../shared';
import { copyToClipboard } from './clipboard';

export const COPIED_CONFIRMATION_MS = 1200;

export function CopyButton({ value, secret, label }: { value: string; secret: boolean; label: string }) {
  const [copiedAt, setCopiedAt] = useState<number | null>(null);

  useEffect(() => {
    if (copiedAt === null) return;
    const timer = setTimeout(() => {
      setCopiedAt(null);
    }, COPIED_CONFIRMATION_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [copiedAt]);

  const copy = async () => {
    try {
      await copyToClipboard(value, secret);
    } catch {
      // Nothing was copied, so nothing is confirmed; the text itself must not reach the console.
      return;
    }
    setCopiedAt(Date.now());
  };

  const copied = copiedAt !== null;
  return (
    <IconButton
      label={copied ? 'Скопировано' : label}
      disabled={value === ''}
      className="copy-button"
      onClick={(event) => {
        event.stopPropagation();
        void copy();
      }}
    >
      {copied ? <Check size={18} color="#30a46c" aria-hidden /> : <Copy size={18} aria-hidden />}
    </IconButton>
  );
}
