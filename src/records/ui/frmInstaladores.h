#pragma once

#include "records/PersonFields.h"

#include <QWidget>

#include <functional>

class QDialog;
class QListWidget;

namespace records {

// The list of installers (kind 1) or qualified technicians (kind 2).
class frmInstaladores final : public QWidget {
    Q_OBJECT
public:
    explicit frmInstaladores(QWidget* parent = nullptr);

    void cargarlista(int kind);
    void cmdAnadir_Click();
    void cmdModificar_Click();
    void cmdEliminar_Click();
    void cmdSalir_Click();

    PersonKind kind() const { return m_kind; }
    QListWidget* list() const { return m_list; }
    // The editing window (a PersonDialog) opened by Añadir or Modificar; tests answer it
    // through this.
    void setEditorHook(std::function<void(QDialog&)> hook) { m_editorHook = std::move(hook); }

private:
    void edit(qint32 key);
    qint32 selectedKey() const;

    PersonKind m_kind = PersonKind::Installer;
    QListWidget* m_list;
    std::function<void(QDialog&)> m_editorHook;
};

} // namespace records
