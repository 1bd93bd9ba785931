#include "errors/Guarded.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class GuardedTest : public ::testing::Test {
protected:
    GuardedTest() : m_services(m_dir.path() + "/settings") { errors::setLogFolder(m_dir.path()); }
    ~GuardedTest() override { errors::setLogFolder({}); }

    QString log() const
    {
        QFile f(errors::logFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    testing_support::ScriptedServices m_services;
};

TEST_F(GuardedTest, ABodyThatEndsIsNotReported)
{
    int ran = 0;
    EXPECT_TRUE(errors::guarded({"frmX", "Hacer"}, [&](errors::Step& step) {
        step = 10;
        ++ran;
    }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(GuardedTest, AFailureIsReportedWithTheLastStepReachedAndStopsTheBody)
{
    bool after = false;
    const bool ok = errors::guarded({"frmInstalaciones", "Guardar", errors::Show::Yes}, [&](errors::Step& step) {
        step = 10;
        step = 20;
        throw errors::AppError(3022, "clave duplicada");
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    const QString text = log();
    EXPECT_TRUE(text.contains("Formulario: frmInstalaciones\r\n"));
    EXPECT_TRUE(text.contains("Procedimiento: Guardar\r\n"));
    EXPECT_TRUE(text.contains("Linea: 20\r\n"));
    EXPECT_TRUE(text.contains("Número: 3022\r\n"));
    EXPECT_TRUE(text.contains("Descripción: clave duplicada\r\n"));
    EXPECT_TRUE(text.contains("Comentario: ...\r\n"));
    EXPECT_EQ(m_services.messages().shown().size(), 1u);
}

TEST_F(GuardedTest, AFailureBeforeTheFirstStepReportsLineZero)
{
    errors::guarded({"Module1", "Main"}, [&](errors::Step&) { throw std::runtime_error("fallo"); });
    EXPECT_TRUE(log().contains("Linea: 0\r\n"));
    EXPECT_TRUE(log().contains("Número: 51\r\n"));
    EXPECT_TRUE(m_services.messages().shown().empty());
}

TEST_F(GuardedTest, TheCommentCanCarryTheDescription)
{
    errors::Operation op{"Module1", "ConvPotencia"};
    op.commentIsDescription = true;
    errors::guarded(op, [&](errors::Step& step) {
        step = 10;
        throw errors::AppError(13, "No coinciden los tipos");
    });
    EXPECT_TRUE(log().contains("Comentario: No coinciden los tipos\r\n"));
}

} // namespace
