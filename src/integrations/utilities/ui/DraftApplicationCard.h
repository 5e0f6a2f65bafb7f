#pragma once

#include "model/DockApplication.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace morvick {

class DockInteractionState;
class DockStore;
class QuickNoteWriter;

// The quick note card: a larger editor for the same draft as the quick note
// tile (the item's note in the store), its character count and "Save Note",
// which makes a new note of the trimmed draft and tells the outcome in the
// card. The draft is read once when the card opens; every edit reaches the
// store at once and is saved shortly after the last one and when the card closes.
class DraftApplicationCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int saveDelayMs = 350;

    DraftApplicationCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                         QWidget* parent = nullptr);
    ~DraftApplicationCard() override;

    // The count shown under the editor: characters as the user sees them.
    static qsizetype characterCount(const QString& text);

    void save();
    bool submitting() const { return m_submitting; }
    std::optional<QString> message() const { return m_message; }

    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* saveButton() const { return m_saveButton; }
    QLabel* messageLabel() const { return m_messageLabel; }

private:
    void draftChanged();
    void showState();
    QString draft() const;

    DockApplication m_application;
    DockStore& m_store;
    QPointer<DockStore> m_storeAlive;
    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLabel* m_messageLabel = nullptr;
    bool m_submitting = false;
    std::optional<QString> m_message;
    std::unique_ptr<QuickNoteWriter> m_writer; // this save's runner
    QTimer m_save;
};

} // namespace morvick
