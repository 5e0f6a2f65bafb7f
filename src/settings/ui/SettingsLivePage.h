#pragma once

#include <QString>
#include <QWidget>

namespace morvick {

class SettingsPage;

// A page whose rows depend on what the store holds (its applications, its
// folders, the permissions found). `shape` names what decides the rows; the
// page is built again only when it changes (or the language does), and
// otherwise only shows the values, so typing and focus survive a change
// elsewhere. The scroll position is kept across a rebuild.
class SettingsLivePage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsLivePage(QWidget* parent = nullptr);

    // Builds again when the shape changed, otherwise shows the values.
    void refresh();

signals:
    // The rows were made anew.
    void rebuilt();

protected:
    virtual void build(SettingsPage& page) = 0;
    virtual QString shape() const { return {}; }
    virtual void showValues() {}
    // Builds the page now, whatever its shape.
    void rebuild();
    SettingsPage* page() const { return m_page; }

    void changeEvent(QEvent* event) override;

private:
    SettingsPage* m_page = nullptr;
    QString m_shape;
    bool m_built = false;
};

} // namespace morvick
