#pragma once

#include "model/DockPreferences.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace morvick {

class DockStore;
class Screens;
class SettingsGroup;
class SettingsPickerRow;
class SettingsRow;
class SettingsSliderRow;
class SettingsToggleRow;

// The edge picker: one segment per edge, the chosen one filled.
class SettingsPositionPicker final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPositionPicker(QWidget* parent = nullptr);
    void showValue(DockPosition position);
    QAbstractButton* segment(DockPosition position) const;

signals:
    void picked(DockPosition position);

private:
    QButtonGroup* m_segments = nullptr;
};

// How the dock looks and where it sits. Every control writes one field of the
// store's preferences, which the dock follows at once; the page follows
// changes made elsewhere too.
class AppearanceSettingsPage final : public QWidget {
    Q_OBJECT
public:
    // `screens` may be null (no displays to list).
    AppearanceSettingsPage(DockStore& store, Screens* screens, QWidget* parent = nullptr);

    // "60 pt" and "140%" as the pills show them.
    static QString pointsText(double points);
    static QString percentText(double scale);
    // Six upper-case hexadecimal digits, none for a colour without an sRGB form.
    static std::optional<QString> hexColor(const QColor& color);

    void setCustomColor(const QColor& color);

    SettingsSliderRow* iconSizeRow() const { return m_iconSize; }
    SettingsToggleRow* magnificationRow() const { return m_magnification; }
    SettingsSliderRow* magnificationScaleRow() const { return m_scale; }
    SettingsPickerRow* styleRow() const { return m_style; }
    SettingsPickerRow* colorRow() const { return m_color; }
    QWidget* customColorRow() const { return m_customColorHolder; }
    SettingsPositionPicker* positionPicker() const { return m_position; }
    SettingsSliderRow* insetRow() const { return m_inset; }
    // Per connected screen, in the desktop's order.
    const QList<SettingsPickerRow*>& displayPositionRows() const { return m_displayPositions; }
    const QList<SettingsToggleRow*>& displayShownRows() const { return m_displayShown; }
    bool hasDisplaysGroup() const { return m_displaysGroup != nullptr; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void showPreferences();
    void edit(const std::function<void(DockPreferences&)>& change);

    DockStore& m_store;
    Screens* m_screens;
    QWidget* m_body = nullptr;
    SettingsSliderRow* m_iconSize = nullptr;
    SettingsToggleRow* m_magnification = nullptr;
    SettingsSliderRow* m_scale = nullptr;
    SettingsPickerRow* m_style = nullptr;
    SettingsPickerRow* m_color = nullptr;
    QWidget* m_customColorHolder = nullptr;
    QPushButton* m_customColor = nullptr;
    SettingsPositionPicker* m_position = nullptr;
    SettingsSliderRow* m_inset = nullptr;
    QStringList m_displayKeys;
    QList<SettingsPickerRow*> m_displayPositions;
    QList<QWidget*> m_displayPositionBlocks; // divider and row, per screen
    QList<SettingsToggleRow*> m_displayShown;
    SettingsGroup* m_displaysGroup = nullptr;
};

} // namespace morvick
