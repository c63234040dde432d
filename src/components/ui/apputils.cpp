#include "components/ui/apputils.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

QApplication* TAppUtils::GetOwner() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }

QWidget* TAppUtils::FindFormByName(const QString& Name) {
    const auto sameName = [&](const QWidget* w) { return w->objectName().compare(Name, Qt::CaseInsensitive) == 0; };
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (sameName(w))
            return w;
    // MDI children are windows of the program too, although Qt does not list them as top-level.
    for (QWidget* w : tops) {
        const QList<QMdiSubWindow*> subs = w->findChildren<QMdiSubWindow*>();
        for (QMdiSubWindow* sub : subs)
            if (QWidget* child = sub->widget(); child && sameName(child))
                return child;
    }
    return nullptr;
}

}  // namespace ui
