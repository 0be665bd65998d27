#pragma once
// What the window tests share: a private copy of the program folder (with the
// settings folder inside it and the workbooks), the answer to every message
// box (its text kept), putting the program's state back between tests, and
// waiting for a window.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/controlli.h"
#include "common/program_folder.h"
#include "common/registry.h"
#include "data/connessioni.h"
#include "shell/ui/programma.h"

namespace ProvaUi {

namespace fs = std::filesystem;

class Cartella {
  public:
    Cartella() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("vantix-ui-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
        fs::path src = VANTIX_PROGRAM_DIR;
        for (const char* f : {"vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"})
            fs::copy_file(src / f, dir_ / f, fs::copy_options::overwrite_existing);
        for (const char* d : {"Immagini", "Dimensionali", "Stampa", "Report"})
            if (fs::exists(src / d)) fs::copy(src / d, dir_ / d, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(src))  // the workbooks
            if (e.path().extension() == ".xls") fs::copy_file(e.path(), dir_ / e.path().filename());
        ::Cartella::ImpostaProgramma(dir_.string());
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    ~Cartella() {
        Programma::Legame().Chiudi();
        Ui::AzzeraModuli();
        Connessioni::ChiudiDatabaseDati();
        Stato::Azzera();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Path() const { return dir_; }

  private:
    fs::path dir_;
};

// Answers every message box with its first button and keeps its text.
class Messaggi {
  public:
    Messaggi() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                testi_.push_back(box->text().toStdString());
                titoli_.push_back(box->windowTitle().toStdString());
                if (!box->buttons().isEmpty()) box->buttons().first()->click();
            }
        });
        timer_.start(10);
    }
    std::vector<std::string> Prendi() {
        auto t = testi_;
        testi_.clear();
        titoli_.clear();
        return t;
    }
    const std::vector<std::string>& Titoli() const { return titoli_; }

  private:
    QTimer timer_;
    std::vector<std::string> testi_, titoli_;
};

// Whether the window `nome` is loaded and its Qt window shown.
inline bool Mostrata(const char* nome) {
    auto* m = Ui::FormSeEsiste(nome);
    auto* w = m ? FinestraQt::Di(*m) : nullptr;
    return w && w->isVisible();
}

// Runs `passo` once the condition holds, polling from the event loop (also
// from inside the local loop of a modal window).
inline void Quando(std::function<bool()> condizione, std::function<void()> passo) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, condizione, passo] {
        if (!condizione()) return;
        t->stop();
        t->deleteLater();
        passo();
    });
    t->start(20);
}

}  // namespace ProvaUi
