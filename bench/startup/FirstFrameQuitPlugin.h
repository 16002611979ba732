#pragma once

#include <QGenericPlugin>

/// A Qt generic plugin for measuring the program's start-up: loaded into the unchanged program
/// through QT_QPA_GENERIC_PLUGINS, it ends the program as soon as the first frame of its window
/// is painted and prints the moment it did so.
class FirstFrameQuitPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "firstframequit.json")

public:
    QObject* create(const QString& key, const QString& options) override;
};
