# Third-party libraries, all from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(box2d 2.4 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(GTest REQUIRED)
if(PIPWICK_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The desktop host is optional: it is built only where SDL2 and its libraries exist.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)

# The JVM host needs the JDK's jni.h and javac.
find_package(JNI)
find_package(Java COMPONENTS Development)
