#include "core/platform/candado_datos.h"

#include <QDir>
#include <QFile>

#if defined(Q_OS_WIN)
#include <QLockFile>
#else
#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

const char *const kArchivo = "velqo_pos.lock";

#if defined(Q_OS_WIN)

CandadoDatos::Resultado tomarEn(const QString &ruta)
{
    // Windows keeps the file open without sharing while it is held, and closes it with the process.
    static QLockFile *candado = nullptr;
    if (candado)
        return CandadoDatos::Resultado::tomado;
    auto *nuevo = new QLockFile(ruta);
    nuevo->setStaleLockTime(0); // a copy that has run for days still holds it
    if (nuevo->tryLock(0)) {
        candado = nuevo;
        return CandadoDatos::Resultado::tomado;
    }
    const QLockFile::LockError error = nuevo->error();
    delete nuevo;
    return error == QLockFile::LockFailedError ? CandadoDatos::Resultado::ocupado : CandadoDatos::Resultado::sinCandado;
}

#else

CandadoDatos::Resultado tomarEn(const QString &ruta)
{
    static int descriptor = -1;
    if (descriptor >= 0)
        return CandadoDatos::Resultado::tomado;
    const QByteArray nombre = QFile::encodeName(ruta);
    int fd = ::open(nombre.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC); // an advisory lock needs no write access
    if (fd < 0)
        return CandadoDatos::Resultado::sinCandado;
    // flock, not a lock file with a pid in it: the kernel drops it with the last descriptor, so
    // nothing stale is left behind by a crash or a SIGKILL.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? CandadoDatos::Resultado::ocupado : CandadoDatos::Resultado::sinCandado;
    }
    // Who holds it, for a person who looks at the folder; only informative.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) == 0)
        [[maybe_unused]] const ssize_t escrito = ::write(fd, pid.constData(), size_t(pid.size()));
    descriptor = fd;
    return CandadoDatos::Resultado::tomado;
}

#endif

} // namespace

CandadoDatos::Resultado CandadoDatos::tomar(const QString &carpeta)
{
    QDir().mkpath(carpeta);
    return tomarEn(QDir(carpeta).filePath(QString::fromLatin1(kArchivo)));
}
