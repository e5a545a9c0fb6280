# The compiler and linker flags of the Debian package's programs, sourced by scripts/package.sh and
# by scripts/build.sh: build/ is built as the package is, so that its tests test the packaged
# programs and its own package is the package (scripts/package-reproducible.sh compares it with a
# second build).
#   . scripts/package-flags.sh SOURCE-FOLDER BUILD-FOLDER
# Sets package_cxxflags and package_ldflags:
# - all of Debian's hardening from dpkg-buildflags (besides the project's own, which every build
#   has); its preprocessor flags (_FORTIFY_SOURCE) go with the compiler's;
# - no debug information: the packaged programs are stripped, so it would be compiled (a quarter
#   of the compile time) only to be thrown away;
# - the compiler writes the source folder as "." and the build folder as "build" wherever a path
#   would stay in a binary, so that the package does not depend on where it was built.
command -v dpkg-buildflags >/dev/null || { echo "dpkg-buildflags is missing (Debian package dpkg-dev)" >&2; exit 1; }
package_buildflags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1"; }
package_cxxflags="$(package_buildflags CPPFLAGS) $(package_buildflags CXXFLAGS)"
package_cxxflags+=" -ffile-prefix-map=$1=. -ffile-prefix-map=$2=build"
package_ldflags=$(package_buildflags LDFLAGS)
