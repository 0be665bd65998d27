/*
 * Builds the main window with one label showing the program name, base version and edition, six
 * points larger than the default font.
 */
#include "shell/ui/frminput.h"

#include <QLabel>
#include <QVBoxLayout>

#include "build_info.h"

frminput::frminput(QWidget* parent) : QWidget(parent) {
    // The object name lets FinestreQt::Trova find this window as "frminput" while it has no
    // parent.
    setObjectName("frminput");
    setWindowTitle(QStringLiteral("Vantix"));
    auto* layout = new QVBoxLayout(this);
    lblTitolo_ = new QLabel(this);
    lblTitolo_->setObjectName("lblTitolo");
    lblTitolo_->setText(QStringLiteral("Vantix %1%2").arg(VANTIX_VERSION_BASE, VANTIX_EDITION));
    QFont f = lblTitolo_->font();
    f.setPointSize(f.pointSize() + 6);
    lblTitolo_->setFont(f);
    layout->addWidget(lblTitolo_);
    resize(640, 420);
}
