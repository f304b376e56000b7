#pragma once

#include <QString>

/**
 * @brief One terminal per data folder: an exclusive lock on a file beside the database, held for
 * the life of the process. The operating system lets it go when the process ends, however it
 * ends, so a copy that crashed or was killed never leaves the folder locked.
 */
class CandadoDatos
{
public:
    enum class Resultado {
        /// This process holds the folder now.
        tomado,
        /// Another running copy holds it.
        ocupado,
        /// The lock file could not be opened (a read-only folder, say): nothing is known.
        sinCandado,
    };

    /// Takes the lock on carpeta/velqo_pos.lock (the folder is created if missing) and keeps it
    /// until the process ends. Calling it again once taken answers tomado.
    static Resultado tomar(const QString &carpeta);
};
