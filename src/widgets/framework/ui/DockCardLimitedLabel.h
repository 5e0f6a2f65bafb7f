#pragma once

#include <QLabel>
#include <QList>
#include <utility>

namespace morvick {

// Where `text` breaks when wrapped at `width` in `font` (at word boundaries,
// anywhere in a word too long for a line): its first `limit` lines, each as
// its start and length in `text`.
QList<std::pair<qsizetype, qsizetype>> dockCardWrappedLines(const QString& text, const QFont& font, double width,
                                                            int limit);

// Plain text wrapped onto at most a number of lines: text that needs more
// room at the label's width is cut at the end of the last line it may use,
// which then ends with an ellipsis. Lines are counted as they are shown
// (a long line wrapped onto three counts three). The text shown stays
// selectable when the label is.
class DockCardLimitedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit DockCardLimitedLabel(int maximumLines, QWidget* parent = nullptr);

    // The whole text; what shows is cut to fit.
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    int maximumLines() const { return m_maximumLines; }
    // Whether the text shown leaves some of the whole text out.
    bool isCut() const { return m_cut; }
    // What shows at `width`, with the number of lines it takes.
    struct Fitted {
        QString text;
        int lines = 0;
        bool cut = false;
    };
    Fitted fitted(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

signals:
    void cutChanged(bool cut);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();
    int textWidth(int width) const;

    int m_maximumLines;
    QString m_full;
    bool m_cut = false;
};

} // namespace morvick
