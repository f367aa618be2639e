#pragma once

#include <sys/types.h>

namespace plataforma {

// True when the process at the other end of the Unix-domain socket `fd` runs as `usuario`.
bool ParEsDelUsuario(int fd, uid_t usuario);

// The bus only talks to programs of the same user.
bool ParEsDelMismoUsuario(int fd);

} // namespace plataforma
