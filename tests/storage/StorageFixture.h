#pragma once

#include "errors/ErrorReport.h"
#include "storage/Connection.h"
#include "storage/NewDatabase.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh database file in a temporary folder, scripted messages and the log beside it.
class StorageTest : public ::testing::Test {
protected:
    StorageTest() : m_services(m_dir.path() + "/settings")
    {
        errors::setLogFolder(m_dir.path());
        m_path = m_dir.path() + "/BD/Corvalia.db";
        storage::createDatabase(m_path, {"https://servicio.invalid/o35/o35RespTramitadoraServlet", {}});
    }
    ~StorageTest() override { errors::setLogFolder({}); }

    QString log() const
    {
        QFile f(errors::logFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    testing_support::ScriptedMessages& messages() { return m_services.messages(); }

    QTemporaryDir m_dir;
    testing_support::ScriptedServices m_services;
    QString m_path;
};
