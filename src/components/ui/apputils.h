#pragma once
// The questions about the running application that need its windows.
#include <QString>

#include "components/apputils.h"

class QApplication;
class QWidget;

namespace ui {

class TAppUtils : public ::TAppUtils {
public:
    TAppUtils() = delete;

    static QApplication* GetOwner();
    // The first window (top-level or MDI child) whose object name equals Name ignoring case.
    static QWidget* FindFormByName(const QString& Name);
};

}  // namespace ui
