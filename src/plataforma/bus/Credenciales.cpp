/*
 * Asks the kernel for the user id at the other end of a socket and compares it; a failed query
 * counts as a mismatch.
 */
#include "plataforma/bus/Credenciales.h"

#include <sys/socket.h>
#include <unistd.h>

namespace plataforma {

bool ParEsDelUsuario(int fd, uid_t usuario)
{
    struct ucred cred {};
    socklen_t largo = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &largo) != 0 || largo != sizeof cred)
        return false;
    return cred.uid == usuario;
}

bool ParEsDelMismoUsuario(int fd)
{
    return ParEsDelUsuario(fd, geteuid());
}

} // namespace plataforma
