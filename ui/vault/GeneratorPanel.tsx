import { RefreshCw } from 'lucide-react';
import { IconButton } from '../shared';
import { MAX_GENERATED_LENGTH, MIN_GENERATED_LENGTH, type GeneratorOptions } from './generator';
import './vault.css';

const SWITCHES: readonly { option: 'upper' | 'digits' | 'symbols'; label: string }[] = [
  { option: 'upper', label: 'A–Z' },
  { option: 'digits', label: '0–9' },
  { option: 'symbols', label: '!@#' },
];

/** Every change hands the new options to `onChange`, whose owner generates a new password at once. */
export function GeneratorPanel({
  options,
  onChange,
}: {
  options: GeneratorOptions;
  onChange: (options: GeneratorOptions) => void;
}) {
  return (
    <div className="generator-panel">
      <label className="generator-length">
        <span>Длина</span>
        <input
          type="range"
          min={MIN_GENERATED_LENGTH}
          max={MAX_GENERATED_LENGTH}
          step={1}
          value={options.length}
          aria-label="Длина"
          onChange={(event) => {
            onChange({ ...options, length: Number(event.target.value) });
          }}
        />
        <span className="generator-length-value">{options.length}</span>
      </label>
      <IconButton
        label="Другой пароль"
        onClick={() => {
          onChange({ ...options });
        }}
      >
        <RefreshCw size={18} aria-hidden />
      </IconButton>
      <div className="generator-switches">
        {SWITCHES.map(({ option, label }) => (
          <label key={option} className="generator-switch">
            <input
              type="checkbox"
              checked={options[option]}
              onChange={(event) => {
                onChange({ ...options, [option]: event.target.checked });
              }}
            />
            {label}
          </label>
        ))}
      </div>
    </div>
  );
}
