# The Debian package: cpack -G DEB in a build tree configured with this file (see the README's
# Install section). Its maintainer scripts give lumicord and lumicord-cli the capture
# capabilities for the members of the group "lumicord" and take that away on purge.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumicord)
set(CPACK_PACKAGE_VENDOR "The Lumicord developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure many access points and gateways at once")
# The extended description; CPack indents its lines and marks the blank one as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Lumicord configures many wireless access points and gateways at once, over
the Ethernet segment the computer sits on, with no IP configuration on the
devices. It discovers every device that answers and sends to the chosen
devices, in one batch, a logo, a per-device configuration file rewritten
from a spreadsheet, or an anti-theft command. Every outcome is kept per
device and logged per day.

The package holds the desktop program lumicord and the batch tool
lumicord-cli. Both may capture and send raw frames when run by a member of
the group lumicord.]=])
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The Lumicord developers <maintainers@lumicord.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMICORD_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: the maintainer scripts' tools, and Qt's platform
# plugin, which the desktop program loads at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libcap2-bin, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/debian/postinst ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
