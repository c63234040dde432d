#pragma once
// The application object: exceptions that leave an event handler go to the program-wide
// handler (data::trataExcecao) instead of ending the event loop.
#include <QApplication>

namespace data {

class OrvikApplication : public QApplication {
public:
    OrvikApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace data
