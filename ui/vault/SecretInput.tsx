import { Eye, EyeOff } from 'lucide-react';
import { useState, type Ref } from 'react';
import { IconButton } from '../shared';
import './vault.css';

export interface SecretInputProps {
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  /** The accessible name; the placeholder when not given. */
  label?: string;
  /** Given together with `onShownChange`, the caller decides whether the text shows. */
  shown?: boolean;
  onShownChange?: (shown: boolean) => void;
  autoFocus?: boolean;
  disabled?: boolean;
  inputRef?: Ref<HTMLInputElement>;
}

/** A one-line field that hides its text until asked; the browser neither checks nor remembers it. */
export function SecretInput(props: SecretInputProps) {
  const { value, onChange, placeholder, label, autoFocus, disabled, inputRef } = props;
  const [ownShown, setOwnShown] = useState(false);
  const shown = props.shown ?? ownShown;
  const setShown = props.onShownChange ?? setOwnShown;
  return (
    <div className="secret-input">
      <input
        ref={inputRef}
        className={
          shown ? 'vault-input secret-input-field secret-input-shown' : 'vault-input secret-input-field'
        }
        type={shown ? 'text' : 'password'}
        value={value}
        placeholder={placeholder}
        aria-label={label ?? placeholder}
        autoFocus={autoFocus}
        disabled={disabled}
        autoComplete="off"
        autoCorrect="off"
        autoCapitalize="off"
        spellCheck={false}
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
      <IconButton
        className="secret-input-toggle"
        label={shown ? 'Скрыть' : 'Показать'}
        onClick={() => {
          setShown(!shown);
        }}
      >
        {shown ? <EyeOff size={18} aria-hidden /> : <Eye size={18} aria-hidden />}
      </IconButton>
    </div>
  );
}
