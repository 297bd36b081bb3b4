# The resources of a Windows program (cmake/windows_resources.rc.in): its icon, its version and
# its manifest (cmake/windows.manifest.in).
#
# parvenel_windows_resources(TARGET DESCRIPTION text [WINDOW]): WINDOW for a program with
# windows, whose controls (the dialogs' among them) take the system's current look: the common
# controls of version 6.

set(PARVENEL_WINDOWS_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

function(parvenel_windows_resources target)
  cmake_parse_arguments(ARG "WINDOW" "DESCRIPTION" "" ${ARGN})
  set(PARVENEL_RESOURCE_NAME ${target})
  set(PARVENEL_RESOURCE_FILE_NAME ${target}.exe)
  set(PARVENEL_RESOURCE_DESCRIPTION "${ARG_DESCRIPTION}")
  set(PARVENEL_ICON_FILE ${PROJECT_SOURCE_DIR}/src/ui/resources/icon/parvenel.ico)
  set(PARVENEL_MANIFEST_DEPENDENCIES "")
  if(ARG_WINDOW)
    set(PARVENEL_MANIFEST_DEPENDENCIES [=[
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
]=])
  endif()
  set(PARVENEL_MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PARVENEL_WINDOWS_RESOURCES_DIR}/windows.manifest.in ${PARVENEL_MANIFEST_FILE}
    @ONLY)
  configure_file(${PARVENEL_WINDOWS_RESOURCES_DIR}/windows_resources.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # windres cannot see that the resource file takes in the manifest.
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY
    OBJECT_DEPENDS ${PARVENEL_MANIFEST_FILE} ${PARVENEL_ICON_FILE})
endfunction()
