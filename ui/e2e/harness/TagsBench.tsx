import { useState } from 'react';
import { type Tag, TagChip, TagFilterBar, TagPicker, useNotesStore } from '../../notes';

function tag(id: string, name: string): Tag {
  return { id, name, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

const WORK = tag('work', 'Работа');
const LONG = tag('long', 'Очень длинное название тега, которое не переносится');
const TAGS = [
  WORK,
  LONG,
  ...[
    'Дом',
    'Проект',
    'Идеи',
    'Чтение',
    'Здоровье',
    'Финансы',
    'Путешествия',
    'Учёба',
    'Покупки',
    'Спорт',
  ].map((name, i) => tag(`tag-${i}`, name)),
];

// No host behind this page: the store holds fixed tags and its reload does nothing.
useNotesStore.setState({ tags: TAGS, loaded: true, refresh: () => Promise.resolve() });

/** The three tag pieces with fixed tags: chips of each kind, a picker, and a filter bar over a long list. */
export function TagsBench() {
  const [chosen, setChosen] = useState([WORK.id]);
  const [selected, setSelected] = useState<string[]>([]);

  return (
    <div className="bench">
      <div className="bench-row" data-testid="chips">
        <TagChip tag={WORK} size="small" variant="tinted" />
        <TagChip tag={WORK} size="small" variant="solid" />
        <TagChip tag={WORK} size="medium" variant="tinted" />
        <TagChip tag={WORK} size="medium" variant="solid" />
      </div>
      <div className="bench-narrow" data-testid="long-chip">
        <TagChip tag={LONG} size="medium" />
      </div>
      <TagPicker tagIds={chosen} onChange={setChosen} />
      <div className="bench-scroller" data-testid="scroller">
        <TagFilterBar tags={TAGS} selectedIds={selected} onChange={setSelected} />
        {Array.from({ length: 40 }, (_, i) => (
          <p key={i}>Строка {i + 1}</p>
        ))}
      </div>
    </div>
  );
}
