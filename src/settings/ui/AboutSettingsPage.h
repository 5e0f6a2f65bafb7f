#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace morvick {

class MorvickUpdateService;
class SettingsRow;

// The brand, the running version, the product's addresses and the software
// update controls.
class AboutSettingsPage final : public QWidget {
    Q_OBJECT
public:
    // `updates` may be null (no update service runs): the update card stays
    // out. `brandMark` is drawn at the top when given.
    AboutSettingsPage(MorvickUpdateService* updates, const QImage& brandMark = {}, QWidget* parent = nullptr);

    // "Version 1.2" or "Version 1.2 (45)"; a missing version reads "1.0".
    static QString versionText(const QString& version, const QString& build);
    // Where the page points: set by the build, empty when it names none.
    static QUrl website();
    static QString supportAddress();

    QLabel* versionLabel() const { return m_version; }
    QCheckBox* automaticSwitch() const { return m_automatic; }
    QPushButton* checkButton() const { return m_check; }
    QWidget* websiteRow() const { return m_website; }
    QWidget* updatesGroup() const { return m_updatesGroup; }
    // Opens an address (the website, a mail link); tests look instead.
    std::function<bool(const QUrl&)> openAddress;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();

    MorvickUpdateService* m_updates;
    QImage m_mark;
    bool m_automaticValue = true;
    QWidget* m_body = nullptr;
    QLabel* m_version = nullptr;
    QCheckBox* m_automatic = nullptr;
    QPushButton* m_check = nullptr;
    QWidget* m_website = nullptr;
    QWidget* m_updatesGroup = nullptr;
};

} // namespace morvick
