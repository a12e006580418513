import { KeyRound, Loader2, LockKeyhole, TriangleAlert } from 'lucide-react';
import { useState, type SyntheticEvent, type ReactNode } from 'react';
import { confirmDialog } from '../shared';
import { SecretInput } from './SecretInput';
import { StrengthMeter } from './StrengthMeter';
import { checkNewMasterPassword, createVault, unlockVault } from './vaultActions';
import './vault.css';

export const UNRECOVERABLE_WARNING =
  'Мастер-пароль невозможно восстановить. Если вы его забудете, сохранённые пароли будут потеряны.';

export const UNPROTECTED_RISK =
  'Логины и пароли сможет посмотреть любой, кто откроет Noctavo на этом компьютере или получит копию его файлов. Мастер-пароль можно установить в любой момент.';

export function Spinner() {
  return <Loader2 size={18} className="vault-spinner" aria-hidden />;
}

export function WarningBox({ children }: { children: ReactNode }) {
  return (
    <div className="vault-warning" role="note">
      <TriangleAlert size={18} aria-hidden />
      <span>{children}</span>
    </div>
  );
}

function ScreenCard({ icon, children }: { icon: ReactNode; children: ReactNode }) {
  return (
    <div className="vault-screen">
      <div className="vault-screen-card">
        <div className="vault-screen-icon">{icon}</div>
        {children}
      </div>
    </div>
  );
}

/** Shown once, before the vault exists: a master password, or knowingly none. */
export function VaultSetupScreen() {
  const [password, setPassword] = useState('');
  const [repeated, setRepeated] = useState('');
  const [message, setMessage] = useState<string | null>(null);
  const [running, setRunning] = useState<'create' | 'skip' | null>(null);

  const run = async (kind: 'create' | 'skip', masterPassword: string | null) => {
    setRunning(kind);
    try {
      await createVault(masterPassword);
    } catch (error) {
      setMessage(error instanceof Error ? error.message : String(error));
      setRunning(null);
    }
  };

  const submit = (event: SyntheticEvent) => {
    event.preventDefault();
    if (running) return;
    const problem = checkNewMasterPassword(password, repeated);
    if (problem) {
      setMessage(problem);
      return;
    }
    void run('create', password);
  };

  const skip = async () => {
    const confirmed = await confirmDialog({
      title: 'Хранить пароли без защиты?',
      message: UNPROTECTED_RISK,
      confirmLabel: 'Без мастер-пароля',
      danger: true,
    });
    if (confirmed) await run('skip', null);
  };

  return (
    <ScreenCard icon={<KeyRound size={32} aria-hidden />}>
      <form className="vault-screen-form" onSubmit={submit}>
        <h1 className="vault-screen-title">Хранилище паролей</h1>
        <p className="vault-screen-text">
          Придумайте мастер-пароль — <b>рекомендуем</b>. Все логины, пароли и поля шифруются им прямо на этом
          компьютере — без него данные никто не прочитает.
        </p>
        <SecretInput
          value={password}
          placeholder="Мастер-пароль"
          autoFocus
          onChange={(value) => {
            setPassword(value);
            setMessage(null);
          }}
        />
        <StrengthMeter password={password} />
        <SecretInput
          value={repeated}
          placeholder="Повторите мастер-пароль"
          onChange={(value) => {
            setRepeated(value);
            setMessage(null);
          }}
        />
        <WarningBox>{UNRECOVERABLE_WARNING}</WarningBox>
        {message ? (
          <p className="vault-error" role="alert">
            {message}
          </p>
        ) : null}
        <button
          type="submit"
          className="vault-button vault-button-primary vault-button-wide"
          disabled={running !== null}
        >
          {running === 'create' ? <Spinner /> : null}
          Создать хранилище
        </button>
        <button
          type="button"
          className="vault-text-button"
          disabled={running !== null}
          onClick={() => void skip()}
        >
          Продолжить без мастер-пароля
        </button>
      </form>
    </ScreenCard>
  );
}

export function VaultLockScreen() {
  const [password, setPassword] = useState('');
  const [failed, setFailed] = useState(false);
  const [running, setRunning] = useState(false);

  const submit = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (password === '' || running) return;
    setRunning(true);
    const opened = await unlockVault(password).finally(() => {
      setRunning(false);
    });
    if (!opened) {
      setPassword('');
      setFailed(true);
    }
  };

  return (
    <ScreenCard icon={<LockKeyhole size={32} aria-hidden />}>
      <form className="vault-screen-form" onSubmit={(event) => void submit(event)}>
        <h1 className="vault-screen-title">Пароли заблокированы</h1>
        <p className="vault-screen-text">
          Введите мастер-пароль. Хранилище закроется само после 5 минут бездействия.
        </p>
        <SecretInput
          value={password}
          placeholder="Мастер-пароль"
          autoFocus
          onChange={(value) => {
            setPassword(value);
            setFailed(false);
          }}
        />
        {failed ? (
          <p className="vault-error" role="alert">
            Неверный мастер-пароль
          </p>
        ) : null}
        <button
          type="submit"
          className="vault-button vault-button-primary vault-button-wide"
          disabled={password === '' || running}
        >
          {running ? <Spinner /> : null}
          Разблокировать
        </button>
      </form>
    </ScreenCard>
  );
}
