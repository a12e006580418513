import { passwordStrength, STRENGTH_LEVELS } from './strength';
import './vault.css';

export function StrengthMeter({ password }: { password: string }) {
  if (password === '') return null;
  const level = passwordStrength(password);
  const { label, color } = STRENGTH_LEVELS[level] ?? { label: '', color: '' };
  return (
    <div className="strength-meter" data-level={level}>
      <div className="strength-bars" aria-hidden="true">
        {STRENGTH_LEVELS.map((_, index) => (
          <span
            key={index}
            className="strength-bar"
            style={index <= level ? { background: color } : undefined}
          />
        ))}
      </div>
      <span className="strength-label" style={{ color }}>
        {label}
      </span>
    </div>
  );
}
