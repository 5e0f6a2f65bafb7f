#pragma once

#include "model/DockApplication.h"

#include <QPointer>
#include <QFont>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvick {

class CalculatorSession;
class DockInteractionState;
class DockStore;

// The calculator card: an expression field and a large result above a keypad
// of twenty keys, "Copy result" and "=". It edits the store's one calculator
// session, which the tile shares; while the Calculator application is open
// the keys press its buttons and keys its mode lacks are disabled.
class CalculatorApplicationCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int saveDelayMs = 350;
    // The keypad, four keys a row.
    static const QStringList& keys();
    static bool isOperator(const QString& key);

    CalculatorApplicationCard(const DockApplication& application, DockStore& store, DockInteractionState* interaction,
                              QWidget* parent = nullptr);
    ~CalculatorApplicationCard() override;

    void setExpression(const QString& text);
    void pressKey(const QString& key);
    // Whether a pressed key moves: in a card, as the card allows motion (the
    // dock's switch and the desktop's reduced motion), else the dock's switch.
    bool motionAllowed() const;

    QLineEdit* field() const { return m_field; }
    QLabel* resultLabel() const { return m_result; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* keyButton(const QString& key) const;
    QPushButton* copyButton() const { return m_copy; }
    QPushButton* equalsButton() const { return m_equals; }

private:
    void update();

    DockApplication m_application;
    DockStore& m_store;
    QPointer<DockStore> m_storeAlive;
    CalculatorSession& m_session;
    QLineEdit* m_field = nullptr;
    QLabel* m_result = nullptr;
    QFont m_resultFont; // the result line at its full size
    QLabel* m_error = nullptr;
    QList<QPushButton*> m_keys;
    QPushButton* m_copy = nullptr;
    QPushButton* m_equals = nullptr;
    QTimer m_save;
    QString m_lastExpression;
};

} // namespace morvick
