/*
 * Lets a window open dropped files through an event filter. AbgelegteDatei makes the decision both
 * when a drag enters and when it is dropped, so the two agree on what counts as a file.
 */
#include "platform/DateiAblage.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <utility>

#include "platform/AppShell.h"

namespace {
// Sits on the window and takes its drag and drop events before the window does.
class AblageFilter : public QObject {
  public:
    // The window becomes the filter's parent and deletes it, together with the stored callback.
    AblageFilter(QWidget* fenster, std::function<void(const QString&)> oeffnen)
        : QObject(fenster), oeffnen_(std::move(oeffnen)) {}

  protected:
    bool eventFilter(QObject* beobachtet, QEvent* e) override {
        if (e->type() == QEvent::DragEnter) {
            auto* ein = static_cast<QDragEnterEvent*>(e);
            if (AbgelegteDatei(ein->mimeData())) ein->acceptProposedAction();
            // Also returned for a refused drag, so the window's own handler cannot accept it after
            // all.
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* ab = static_cast<QDropEvent*>(e);
            if (const std::optional<QString> pfad = AbgelegteDatei(ab->mimeData())) {
                ab->acceptProposedAction();
                // Qt does not support exceptions passing through its event delivery, so the
                // callback runs inside the guard.
                TApplication::Abgesichert([&] { oeffnen_(*pfad); });
            }
            return true;
        }
        return QObject::eventFilter(beobachtet, e);
    }

  private:
    std::function<void(const QString&)> oeffnen_;
};
}  // namespace

std::optional<QString> AbgelegteDatei(const QMimeData* daten) {
    if (!daten || !daten->hasUrls()) return std::nullopt;
    for (const QUrl& url : daten->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return std::nullopt;
}

void AblageAnnehmen(QWidget* fenster, std::function<void(const QString&)> oeffnen) {
    // Without this Qt delivers no drag events to the window and the filter would see none.
    fenster->setAcceptDrops(true);
    fenster->installEventFilter(new AblageFilter(fenster, std::move(oeffnen)));
}
