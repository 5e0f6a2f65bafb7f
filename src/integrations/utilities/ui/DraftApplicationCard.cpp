/*
 * Builds the quick note card and keeps its editor, the stored draft and the outcome of a save in
 * step. The constructor loads the note into the editor; afterwards a text change runs
 * draftChanged, which updates the store and restarts the timer for saving. A click on the button
 * runs save, which hands the trimmed text to a writer and finishes in that writer's callback.
 * showState derives the count, button and message from the editor and the members, so it has to
 * run after those change.
 */
#include "integrations/utilities/ui/DraftApplicationCard.h"

#include "dock/model/DockStore.h"
#include "integrations/utilities/QuickNoteWriter.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockEditingFocus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace morvick {
namespace {

// Keeps the alpha channel, which the plain name() would drop: a faint wash would then turn into a
// solid colour in the style sheets.
QString draftCardColour(const QColor& c) { return c.name(QColor::HexArgb); }

} // namespace

qsizetype DraftApplicationCard::characterCount(const QString& text)
{
    // Counts grapheme clusters rather than UTF-16 units: an "e" followed by a combining accent is
    // two units but counts as one. The finder returns -1 past the end, so an empty text gives 0.
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

DraftApplicationCard::DraftApplicationCard(
    const DockApplication& application, DockStore& store, DockInteractionState* interaction, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(store)
    , m_storeAlive(&store)
{
    setObjectName(QStringLiteral("draftCard"));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(dockCardSymbolPixmap(QStringLiteral("note.text"), 15, environment.primary(), this));
    titleRow->addWidget(symbol);
    auto* title = new QLabel(tr("Quick Note"), this);
    QFont headline = title->font();
    headline.setPointSizeF(13 * 0.75);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    header->addLayout(titleRow);
    QFont caption = font();
    caption.setPointSizeF(10 * 0.75);
    const QString secondary = QStringLiteral("color: %1;").arg(draftCardColour(environment.secondary()));
    auto* explanation = new QLabel(tr("Capture an idea. The first line becomes the title."), this);
    explanation->setFont(caption);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(secondary);
    header->addWidget(explanation);
    // This writer is made just to ask for its file and is gone after the statement; save makes its
    // own. An empty path leaves the line about the file out.
    const QString notesFile = store.makeQuickNoteWriter()->notesFile();
    if (!notesFile.isEmpty()) {
        // No notes application here takes notes from other programs: say where they go.
        auto* where = new QLabel(tr("Notes are kept in Morvick's own notes file."), this);
        where->setObjectName(QStringLiteral("notesFile"));
        where->setFont(caption);
        where->setWordWrap(true);
        where->setStyleSheet(secondary);
        where->setToolTip(notesFile);
        header->addWidget(where);
    }
    layout->addLayout(header);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("draftEditor"));
    m_editor->setAccessibleName(tr("Quick Note"));
    m_editor->setFixedHeight(160);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of entering a tab character, so the keyboard can
    // leave the editor.
    m_editor->setTabChangesFocus(true);
    QFont editorFont = m_editor->font();
    editorFont.setPointSizeF(14 * 0.75);
    m_editor->setFont(editorFont);
    m_editor->document()->setDocumentMargin(8);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border-radius: 12px; }")
                                .arg(draftCardColour(environment.wash(0.045)), draftCardColour(environment.primary())));
    new DockEditingFocus(m_editor, interaction);
    layout->addWidget(m_editor);

    auto* row = new QHBoxLayout;
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("characterCount"));
    m_count->setFont(caption);
    m_count->setStyleSheet(QStringLiteral("color: %1;").arg(draftCardColour(environment.tertiary())));
    row->addWidget(m_count);
    row->addStretch(1);
    m_saveButton = new QPushButton(this);
    m_saveButton->setObjectName(QStringLiteral("saveNote"));
    m_saveButton->setIcon(QIcon(dockCardSymbolPixmap(QStringLiteral("square.and.arrow.down"), 13, Qt::white, this)));
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                               "border-radius: 6px; padding: 4px 12px; }"
                                               "QPushButton:disabled { background: %2; color: %3; }")
                                    .arg(draftCardColour(environment.accent), draftCardColour(environment.wash(0.12)),
                                         draftCardColour(environment.tertiary())));
    connect(m_saveButton, &QPushButton::clicked, this, &DraftApplicationCard::save);
    row->addWidget(m_saveButton);
    layout->addLayout(row);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("outcome"));
    m_messageLabel->setFont(caption);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_messageLabel->setStyleSheet(secondary);
    layout->addWidget(m_messageLabel);

    m_save.setSingleShot(true);
    m_save.setInterval(saveDelayMs);
    // A card closed late may outlive its store: the store is the wait's context.
    connect(&m_save, &QTimer::timeout, &m_store, [this] { m_store.saveItemConfigurations(); });

    // Loaded once: the card does not follow edits made elsewhere while it is open.
    m_editor->setPlainText(m_store.itemConfiguration(m_application).note);
    // Connected after the text is set, so that loading the note is not taken for an edit and
    // written back to the store.
    connect(m_editor, &QPlainTextEdit::textChanged, this, &DraftApplicationCard::draftChanged);
    showState();
    // The wait starts without an edit too, so a save follows the opening of the card.
    m_save.start();
}

DraftApplicationCard::~DraftApplicationCard()
{
    // m_store is a reference and cannot tell whether the store still exists; the QPointer turns
    // null when it is destroyed. Edits are already in the store by now, so saving is all that
    // remains, and it cannot be left to the timer, which goes with the card.
    if (m_storeAlive)
        m_store.saveItemConfigurations();
}

QString DraftApplicationCard::draft() const { return m_editor->toPlainText(); }

void DraftApplicationCard::draftChanged()
{
    m_store.setNote(m_application, draft(), false);
    m_save.start(); // a newer edit restarts the wait
    showState();
}

void DraftApplicationCard::save()
{
    const QString text = draft().trimmed();
    // The button is disabled in both cases, but save is public and can be called without it.
    if (m_submitting || text.isEmpty())
        return;
    // Set before the write starts, because the callback clears it: if the callback ran inside
    // write, a flag set afterwards would stay on and block later saves.
    m_submitting = true;
    m_message.reset();
    showState();
    // Held in a member so that the writer outlives this call. The guard above ensures that the one
    // replaced here has already reported.
    m_writer = m_store.makeQuickNoteWriter();
    m_writer->write(this, text, [this, text](Status outcome) {
        if (outcome) {
            // Typing may go on while the note is written. If "Milk" was sent and the editor now
            // holds "Milk and eggs", the draft stays; "Milk" with a trailing space is cleared,
            // since both sides are trimmed.
            if (draft().trimmed() == text) {
                // Clearing emits textChanged, so draftChanged runs here while m_submitting is
                // still true; the showState at the end brings the button up to date.
                m_editor->clear();
                m_store.setNote(m_application, QString(), true);
            }
            m_message = tr("Note saved", "Draft saved");
        } else {
            // The draft is left alone on failure, so the user can try again with the same text.
            m_message = outcome.error().message;
        }
        m_submitting = false;
        showState();
    });
}

void DraftApplicationCard::showState()
{
    const QString text = draft();
    // Counts the draft as typed, while save trims it: "Hi" with a space on either side shows 4 but
    // is saved as 2 characters.
    m_count->setText(QString::number(characterCount(text)));
    m_saveButton->setText(m_submitting ? tr("Saving…") : tr("Save Note"));
    m_saveButton->setEnabled(!m_submitting && !text.trimmed().isEmpty());
    m_messageLabel->setText(m_message.value_or(QString()));
    m_messageLabel->setVisible(m_message.has_value());
}

} // namespace morvick
