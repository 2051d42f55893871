#!/usr/bin/python3
"""Two small doubles on a private session bus for the tray and reminders test: a
notification server (org.freedesktop.Notifications: its Notify and GetCapabilities
calls) that appends each notification to a file as
one JSON line, and a StatusNotifierWatcher (org.kde.StatusNotifierWatcher) that takes the
items' registrations and writes each item's bus name to a file.

bus_doubles.py NOTIFICATIONS_FILE ITEMS_FILE; prints "ready" once both names are owned.
"""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NOTIFICATIONS, ITEMS = sys.argv[1], sys.argv[2]


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        self.count = 0
        super().__init__(bus, "/org/freedesktop/Notifications")

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        self.count += 1
        with open(NOTIFICATIONS, "a", encoding="utf-8") as out:
            out.write(json.dumps({"app_name": str(app_name), "app_icon": str(app_icon), "summary": str(summary),
                                  "body": str(body), "desktop_entry": str(hints.get("desktop-entry", ""))},
                                 ensure_ascii=False) + "\n")
        return dbus.UInt32(self.count)

    @dbus.service.method("org.freedesktop.Notifications", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method("org.freedesktop.Notifications", out_signature="ssss")
    def GetServerInformation(self):
        return ("bus_doubles", "lunacal tests", "1", "1.2")

    @dbus.service.method("org.freedesktop.Notifications", out_signature="u")
    def Count(self):
        return dbus.UInt32(self.count)


WATCHER = "org.kde.StatusNotifierWatcher"


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        self.items = []
        super().__init__(bus, "/StatusNotifierWatcher")

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # Qt gives its bus name, or a path on the sender's connection.
        name = service if not service.startswith("/") else sender
        self.items.append(str(name))
        with open(ITEMS, "a", encoding="utf-8") as out:
            out.write(str(name) + "\n")
        self.StatusNotifierItemRegistered(name)

    @dbus.service.method(WATCHER, in_signature="s")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    # Written out with the properties, which Qt's QDBusInterface reads from it (dbus-python
    # lists no properties of its own).
    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature="s")
    def Introspect(self):
        return """<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
    <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
  </interface>
</node>"""

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
                "IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0)}


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    keep = [dbus.service.BusName("org.freedesktop.Notifications", bus), Notifications(bus),
            dbus.service.BusName(WATCHER, bus), Watcher(bus)]
    print("ready", flush=True)
    GLib.MainLoop().run()
    del keep


main()
