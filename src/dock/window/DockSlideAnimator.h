#pragma once

#include "foundation/Geometry.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace morvick {

class DockSlideLayer;

// Slides one panel's dock content past the screen edge and back for auto-hide.
// Every slide starts from wherever the running one has got to, and the
// completion of a superseded slide never runs. Main thread; one per panel.
class DockSlideAnimator final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Supersedes any running slide and lets the content return to rest.
    void cancel();
    // Slides to hiddenOffset (screen orientation) when hidden, back to rest
    // otherwise. The completion runs when this slide ends, unless a newer slide
    // or a cancel came first or the animator is gone.
    void slide(DockSlideLayer* layer, bool hidden, Point hiddenOffset, std::function<void()> completion = {});

    // The last slide's layer still carries it: sliding, or a hide holding out.
    bool isSliding() const;
    quint64 generation() const { return m_generation; }

private:
    QPointer<DockSlideLayer> m_layer;
    quint64 m_generation = 0;
};

} // namespace morvick
