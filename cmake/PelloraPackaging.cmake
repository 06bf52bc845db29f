# `cpack -G DEB` in the build folder makes pellora_VERSION_ARCH.deb from the install rules.
# Its dependencies are read from the shared libraries the programs link (dpkg-shlibdeps), and
# its maintainer scripts make the udev rule take effect on install and removal.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure a gaming mouse")
set(CPACK_PACKAGE_DESCRIPTION
  "Pellora sets the DPI levels, report rate, lift-off distance, lighting, button functions and\n\
macros of a gaming mouse connected by USB cable or through its 2.4 GHz receiver, keeping its\n\
settings per profile. It brings a desktop window and a command-line tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Pellora developers")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The debugging information stays in the build; users get the programs without it.
set(CPACK_STRIP_FILES ON)
# libtessel.so is ours and travels in the same package: dpkg-shlibdeps finds it there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/data/debian/postinst
  ${CMAKE_SOURCE_DIR}/data/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
