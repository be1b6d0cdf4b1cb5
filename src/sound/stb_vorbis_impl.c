/* The Ogg Vorbis decoder of the music: Debian's single-file stb_vorbis, compiled once here as C, without
 * stdio (the game hands it whole files from memory). It builds for every system the game runs on. */
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
