import { useId, useState, type SyntheticEvent, type KeyboardEvent } from 'react';
import { confirmDialog, ModalBackdrop } from '../shared';
import { SecretInput } from './SecretInput';
import { StrengthMeter } from './StrengthMeter';
import {
  changeMasterPassword,
  checkNewMasterPassword,
  removeMasterPassword,
  setMasterPassword,
} from './vaultActions';
import { Spinner, UNPROTECTED_RISK, UNRECOVERABLE_WARNING, WarningBox } from './VaultScreens';
import './vault.css';

export type MasterPasswordMode = 'set' | 'change' | 'remove';

const MODES: Record<MasterPasswordMode, { title: string; action: string; done: string }> = {
  change: {
    title: 'Сменить мастер-пароль',
    action: 'Сменить',
    done: 'Готово. В следующий раз открывайте хранилище новым мастер-паролем.',
  },
  set: {
    title: 'Установить мастер-пароль',
    action: 'Установить',
    done: 'Готово. Пароли зашифрованы — хранилище будет закрываться само после 5 минут бездействия.',
  },
  remove: {
    title: 'Отключить мастер-пароль',
    action: 'Отключить',
    done: 'Мастер-пароль отключён. Его можно снова установить в меню раздела.',
  },
};

export function MasterPasswordDialog({ mode, onClose }: { mode: MasterPasswordMode; onClose: () => void }) {
  const titleId = useId();
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [repeated, setRepeated] = useState('');
  const [message, setMessage] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const [done, setDone] = useState(false);
  const texts = MODES[mode];
  const needsCurrent = mode !== 'set';
  const needsNew = mode !== 'remove';

  const edit = (setter: (value: string) => void) => (value: string) => {
    setter(value);
    setMessage(null);
  };

  const perform = async (): Promise<boolean> => {
    if (mode === 'change') return changeMasterPassword(current, next);
    if (mode === 'remove') return removeMasterPassword(current);
    await setMasterPassword(next);
    return true;
  };

  const submit = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (done) {
      onClose();
      return;
    }
    if (running || (needsCurrent && current === '')) return;
    if (needsNew) {
      const problem = checkNewMasterPassword(next, repeated);
      if (problem) {
        setMessage(problem);
        return;
      }
    } else {
      const confirmed = await confirmDialog({
        title: 'Отключить мастер-пароль?',
        message: UNPROTECTED_RISK,
        confirmLabel: 'Отключить',
        danger: true,
      });
      if (!confirmed) return;
    }
    setRunning(true);
    try {
      if (await perform()) setDone(true);
      else setMessage('Текущий мастер-пароль введён неверно');
    } catch (error) {
      setMessage(error instanceof Error ? error.message : String(error));
    } finally {
      setRunning(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    onClose();
  };

  return (
    <ModalBackdrop onDismiss={onClose}>
      <form
        className="dialog vault-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onKeyDown={onKeyDown}
        onSubmit={(event) => void submit(event)}
      >
        <h2 id={titleId} className="dialog-title">
          {texts.title}
        </h2>
        {done ? (
          <p className="dialog-message" role="status">
            {texts.done}
          </p>
        ) : (
          <div className="vault-dialog-fields">
            {mode === 'remove' ? (
              <p className="dialog-message">
                Пароли останутся на месте, но открываться раздел будет без вопросов — для любого, у кого есть
                доступ к этому компьютеру.
              </p>
            ) : null}
            {needsCurrent ? (
              <SecretInput
                value={current}
                placeholder="Текущий мастер-пароль"
                autoFocus
                onChange={edit(setCurrent)}
              />
            ) : null}
            {needsNew ? (
              <>
                <SecretInput
                  value={next}
                  placeholder="Новый мастер-пароль"
                  autoFocus={mode === 'set'}
                  onChange={edit(setNext)}
                />
                <StrengthMeter password={next} />
                <SecretInput value={repeated} placeholder="Повторите новый" onChange={edit(setRepeated)} />
              </>
            ) : null}
            {mode === 'set' ? <WarningBox>{UNRECOVERABLE_WARNING}</WarningBox> : null}
            {message ? (
              <p className="vault-error" role="alert">
                {message}
              </p>
            ) : null}
          </div>
        )}
        <div className="dialog-actions">
          {done ? null : (
            <button type="button" className="dialog-button" onClick={onClose}>
              Отмена
            </button>
          )}
          <button
            type="submit"
            className={
              mode === 'remove' && !done
                ? 'dialog-button dialog-button-danger'
                : 'dialog-button dialog-button-primary'
            }
            disabled={!done && (running || (needsCurrent && current === ''))}
          >
            {running ? <Spinner /> : null}
            {done ? 'Закрыть' : texts.action}
          </button>
        </div>
      </form>
    </ModalBackdrop>
  );
}
