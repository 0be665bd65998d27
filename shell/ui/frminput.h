/*
 * A Qt widget whose only state is its title label.
 */
#pragma once
// The main window.
#include <QWidget>

class QLabel;

class frminput : public QWidget {
    Q_OBJECT
public:
    explicit frminput(QWidget* parent = nullptr);

private:
    QLabel* lblTitolo_;
};
