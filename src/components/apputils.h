#pragma once
// Questions about the running application.
#include <QString>

class QApplication;
class QWidget;

enum class TVersion { All, Major, Minor, Release, Build };

class TAppUtils {
public:
    TAppUtils() = delete;

    // These two need the window library (components/ui).
    static QApplication* GetOwner();
    // The first window (top-level or MDI child) whose object name equals Name ignoring case.
    static QWidget* FindFormByName(const QString& Name);
    // The current folder with a final separator (not necessarily the program folder).
    static QString GetAppPath();
    // The build's version, whole ("1.0.0.1") or one of its numbers.
    static QString GetAppVersion(TVersion Version = TVersion::All);
    // True when a debugger or other tracer is attached to the process.
    static bool IsDebugging();

    // Reads the tracer from a /proc status text ("TracerPid:\t1234").
    static bool tracerAttached(const QByteArray& procStatus);
};
