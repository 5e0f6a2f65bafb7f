#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QVBoxLayout;

class QVariantAnimation;

namespace morvick {

// The onboarding's building blocks: its colours, the step pills, the tip and
// feature tiles and the permission card.
namespace WelcomeLook {
QColor gold();
QColor ink();
// Granted states, readable on either canvas.
QColor success(bool dark);
bool isDark(const QWidget* widget);
// A symbol of the desktop's icon theme standing for one of the onboarding's
// symbol names; null where the theme has none.
QIcon symbol(const QString& name);
// A label in `points` (the window's 13-point text is the base) and `weight`.
void setFont(QWidget* widget, double points, int weight = 400);
// Starts a motion that calls `step` with a damped spring's progress (from 0
// towards 1, overshooting a little with low damping) until it settles; it
// belongs to `owner` and ends with it.
QVariantAnimation* spring(QObject* owner, double response, double damping, std::function<void(double)> step);
} // namespace WelcomeLook

// One step pill: its symbol (a check mark once passed) and, on the current
// step, its name, on a capsule in the step's colours.
class WelcomePill final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Phase { done, current, later };
    WelcomePill(const QString& name, const QString& symbol, QWidget* parent = nullptr);
    void setPhase(Phase phase);
    Phase phase() const { return m_phase; }
    void setName(const QString& name);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_symbol;
    Phase m_phase = Phase::later;
};

// The row of step pills: earlier steps and the current one can be chosen,
// later ones cannot.
class WelcomeProgress final : public QWidget {
    Q_OBJECT
public:
    struct Step {
        QString name;
        QString symbol;
    };
    WelcomeProgress(const QList<Step>& steps, std::function<void(int)> select, QWidget* parent = nullptr);
    // With `animate` the pills grow and shrink to their new sizes.
    void setCurrent(int current, bool animate = false);
    int current() const { return m_current; }
    WelcomePill* pill(int step) const { return m_pills.value(step); }
    // The pills' names again, in the interface language now.
    void setNames(const QStringList& names);

private:
    QList<WelcomePill*> m_pills;
    int m_current = -1;
};

// A tinted tile with a symbol and one sentence.
class WelcomeTip final : public QFrame {
    Q_OBJECT
public:
    WelcomeTip(const QString& symbol, const QString& text, QWidget* parent = nullptr);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text = nullptr;
};

// A card with a symbol tile, a title and a detail.
class WelcomeFeature final : public QFrame {
    Q_OBJECT
public:
    WelcomeFeature(const QString& symbol, const QString& title, const QString& detail, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rounded card in the settings card fill with a hairline border.
class WelcomeCardFrame final : public QFrame {
    Q_OBJECT
public:
    WelcomeCardFrame(double radius, double line, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    double m_line;
};

// A symbol centred on a rounded tile of its own colour.
class WelcomeSymbolTile final : public QWidget {
    Q_OBJECT
public:
    WelcomeSymbolTile(const QString& symbol, int side, int radius, QWidget* parent = nullptr);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_radius;
    QColor m_color;
};

// One permission on the access step: what it is for and, while it is off, the
// one action that moves it forward and a hint.
class WelcomePermissionCard final : public QFrame {
    Q_OBJECT
public:
    struct Content {
        QString symbol;
        QString title;
        QString badge; // empty: none
        bool granted = false;
        QString reason;
        QWidget* action = nullptr; // owned by the card
        QString hint;              // empty: none
    };
    explicit WelcomePermissionCard(Content content, QWidget* parent = nullptr);
    bool granted() const { return m_granted; }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_granted;
    QString m_title;
};

} // namespace morvick
