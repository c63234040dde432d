#pragma once
// Questions about the running application (those about its windows: ui/apputils.h).
#include <QString>

enum class TVersion { All, Major, Minor, Release, Build };

class TAppUtils {
public:
    TAppUtils() = delete;

    // The current folder with a final separator (not necessarily the program folder).
    static QString GetAppPath();
    // The build's version, whole ("1.0.0.1") or one of its numbers.
    static QString GetAppVersion(TVersion Version = TVersion::All);
    // True when a debugger or other tracer is attached to the process.
    static bool IsDebugging();

    // Reads the tracer from a /proc status text ("TracerPid:\t1234").
    static bool tracerAttached(const QByteArray& procStatus);
};
